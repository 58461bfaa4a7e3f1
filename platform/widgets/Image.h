#pragma once

#include <QImage>
#include <QWidget>

namespace platform {

// Shows a picture stretched over the whole box, its aspect ratio not kept.
class Image : public QWidget
{
    Q_OBJECT

public:
    explicit Image(QWidget *parent = nullptr);

    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};

} // namespace platform
