# tombala_defaults: how our own code is compiled. Every target of ours links
# it, so that Qt's code and third-party code keep to their own settings, and
# the fuzz build, a project of its own, gets the same by including this file.
if(NOT TARGET tombala_defaults)
    add_library(tombala_defaults INTERFACE)
    target_compile_features(tombala_defaults INTERFACE cxx_std_20)
    # Every text an explicit QStringLiteral or u""_s, so that no Turkish letter
    # is decoded by accident; no signals/slots keywords to clash with others'.
    target_compile_definitions(tombala_defaults INTERFACE
        QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_KEYWORDS)
    set(gnu_warnings -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
                     -Wsuggest-override)
    target_compile_options(tombala_defaults INTERFACE
        "$<$<CXX_COMPILER_ID:GNU,Clang>:${gnu_warnings}>" "$<$<CXX_COMPILER_ID:MSVC>:/W4>")
endif()
