#pragma once

namespace platform {

// The hourglass over every window of the program while it lives, or until
// restore() is called: it is never left behind when a handler fails.
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

    void restore();

private:
    bool m_active = true;
};

} // namespace platform
