# One static library per layer of the game, each linking only the layers below it, and a link
# check per layer: a program that takes in every object of the layer and only the layers below, so
# a call that goes up a layer fails to link as well as failing the include check.
# Depends on nothing but CMake; the fixture in tests/fixtures/upward_link uses it on its own.

# vexlo_add_layer(NAME name SOURCES file... [BELOW layer...] [LIBS target...])
# Makes vexlo_<name> from SOURCES, linking the named lower layers and the system libraries in LIBS,
# and link_check_<name>, built with the layer.
function(vexlo_add_layer)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;BELOW;LIBS" ${ARGN})
    set(lib vexlo_${ARG_NAME})
    add_library(${lib} STATIC ${ARG_SOURCES})
    set(below_libs)
    foreach(layer ${ARG_BELOW})
        list(APPEND below_libs vexlo_${layer})
    endforeach()
    target_link_libraries(${lib} PUBLIC ${below_libs} ${ARG_LIBS})

    set(check_main ${CMAKE_BINARY_DIR}/link_check_main.cpp)
    if(NOT EXISTS ${check_main})
        file(WRITE ${check_main} "// Only a link check: never run.\nint main() { return 0; }\n")
    endif()
    add_executable(link_check_${ARG_NAME} ${check_main})
    target_link_libraries(link_check_${ARG_NAME} PRIVATE
        "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>" ${below_libs} ${ARG_LIBS})
    set_target_properties(link_check_${ARG_NAME} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/link_check)
endfunction()
