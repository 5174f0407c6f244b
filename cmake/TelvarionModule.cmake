# A library the program loads on first use (common/modules/ModuleLibrary): built into the build tree's
# modules/ folder, installed under TELVARION_MODULE_SUBDIR, exporting only its entry point.
#   telvarion_add_module(<target> SOURCES <files...> LIBRARIES <libraries...>)
function(telvarion_add_module target)
    cmake_parse_arguments(MODULE "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_library(${target} MODULE ${MODULE_SOURCES})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} PRIVATE ${MODULE_LIBRARIES})
    target_compile_options(${target} PRIVATE -Wall -Wextra -fvisibility=hidden)
    set_target_properties(${target} PROPERTIES
        PREFIX "lib" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules)
    install(TARGETS ${target} LIBRARY DESTINATION ${TELVARION_MODULE_SUBDIR})
endfunction()
