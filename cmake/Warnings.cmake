# tombala_warnings: the warning flags our own code builds with. Every target of
# ours links it, so that Qt's generated code and third-party code are held to
# their own flags, not ours.
if(NOT TARGET tombala_warnings)
    add_library(tombala_warnings INTERFACE)
    target_compile_options(tombala_warnings INTERFACE
        -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual -Wsuggest-override)
endif()
