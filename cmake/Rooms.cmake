# tombala_room(NAME SOURCES file... [USES room...] [LINKS target...])
# One folder of platform/ as a static library of its own. Its headers are
# included by folder ("os/Announcer.h"); it may include only its own and the
# headers of the rooms it USES, which must be below it in TOMBALA_ROOMS; the
# build checks both each time one of its files changes: a lower room that
# reaches for a higher one fails the build.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/Defaults.cmake)
set(TOMBALA_ROOMS core os widgets addons application)
set(TOMBALA_ROOM_CHECK ${CMAKE_CURRENT_LIST_DIR}/CheckRoom.cmake)

function(tombala_room name)
    cmake_parse_arguments(PARSE_ARGV 1 ROOM "" "" "SOURCES;USES;LINKS")
    set(target tombala_${name})
    add_library(${target} STATIC ${ROOM_SOURCES})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
    set(used)
    foreach(room IN LISTS ROOM_USES)
        list(APPEND used tombala_${room})
    endforeach()
    target_link_libraries(${target} PUBLIC ${used} ${ROOM_LINKS} PRIVATE tombala_defaults)

    # Every file of the folder, whatever list or system it is built for.
    file(GLOB files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes-checked)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} "-DROOM=${name}" "-DUSES=${ROOM_USES}"
                "-DROOMS=${TOMBALA_ROOMS}" "-DFILES=${files}" "-DSTAMP=${stamp}"
                -P ${TOMBALA_ROOM_CHECK}
        DEPENDS ${files} ${TOMBALA_ROOM_CHECK}
        COMMENT "Checking what ${name}/ includes"
        VERBATIM)
    add_custom_target(${target}_includes DEPENDS ${stamp})
    add_dependencies(${target} ${target}_includes)
endfunction()
