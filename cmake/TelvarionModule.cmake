# Modules: libraries the program loads on first use (common/modules/ModuleLibrary).

# The word a module and the program compare before the program calls into it, so that a module of an
# older install or of another build folder counts as not found instead of being called through an
# interface it may not share. It joins the version, a digest of what fixes the modules' binary
# interface (the interface headers, the compiler, Qt, the sanitizer switch) and an identity made once
# per build folder. Editing an interface header configures again, and so changes the word.
#   telvarion_module_build_word(<interface headers...>)
# Sets TELVARION_MODULE_BUILD_WORD and adds the program's side of it to telvarion_core.
function(telvarion_module_build_word)
    if(NOT TELVARION_BUILD_IDENTITY)
        string(RANDOM LENGTH 16 ALPHABET 0123456789abcdef identity)
        set(TELVARION_BUILD_IDENTITY ${identity} CACHE INTERNAL "Identity of this build folder in the modules' build word")
    endif()
    set(interface "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} Qt ${Qt5Core_VERSION} sanitize ${TELVARION_SANITIZE}")
    foreach(header ${ARGN})
        file(READ ${header} text)
        string(APPEND interface "\n${text}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
    endforeach()
    string(SHA256 digest "${interface}")
    string(SUBSTRING ${digest} 0 16 digest)
    set(word "${PROJECT_VERSION}-${digest}-${TELVARION_BUILD_IDENTITY}")
    set(TELVARION_MODULE_BUILD_WORD ${word} PARENT_SCOPE)

    # Where an install keeps the modules, seen from its program's folder ("../lib/telvarion").
    file(RELATIVE_PATH from_program /${CMAKE_INSTALL_BINDIR} /${TELVARION_MODULE_SUBDIR})
    set(TELVARION_MODULE_BUILD_WORD ${word})
    set(TELVARION_MODULE_DIR_FROM_PROGRAM ${from_program})
    configure_file(${CMAKE_SOURCE_DIR}/cmake/ModuleLibraryBuild.cpp.in
                   ${CMAKE_BINARY_DIR}/generated/ModuleLibraryBuild.cpp @ONLY)
    configure_file(${CMAKE_SOURCE_DIR}/cmake/ModuleBuildWord.cpp.in
                   ${CMAKE_BINARY_DIR}/generated/ModuleBuildWord.cpp @ONLY)
    target_sources(telvarion_core PRIVATE ${CMAKE_BINARY_DIR}/generated/ModuleLibraryBuild.cpp)
endfunction()

# A module: built into the build tree's modules/ folder, installed under TELVARION_MODULE_SUBDIR,
# exporting only its entry points and the build word. The tests build one again with another word
# (BUILD_WORD), into a folder of their own and not installed.
#   telvarion_add_module(<target> SOURCES <files...> LIBRARIES <libraries...>
#                        [BUILD_WORD <word>] [OUTPUT_DIRECTORY <folder>] [OUTPUT_NAME <name>] [NO_INSTALL])
function(telvarion_add_module target)
    cmake_parse_arguments(MODULE "NO_INSTALL" "BUILD_WORD;OUTPUT_DIRECTORY;OUTPUT_NAME" "SOURCES;LIBRARIES" ${ARGN})
    set(word_source ${CMAKE_BINARY_DIR}/generated/ModuleBuildWord.cpp)
    if(MODULE_BUILD_WORD)
        set(TELVARION_MODULE_BUILD_WORD ${MODULE_BUILD_WORD})
        set(word_source ${CMAKE_CURRENT_BINARY_DIR}/${target}_BuildWord.cpp)
        configure_file(${CMAKE_SOURCE_DIR}/cmake/ModuleBuildWord.cpp.in ${word_source} @ONLY)
    endif()
    if(NOT MODULE_OUTPUT_DIRECTORY)
        set(MODULE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules)
    endif()
    if(NOT MODULE_OUTPUT_NAME)
        set(MODULE_OUTPUT_NAME ${target})
    endif()
    add_library(${target} MODULE ${MODULE_SOURCES} ${word_source})
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${target} PRIVATE ${MODULE_LIBRARIES})
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror=unused-result -fvisibility=hidden)
    set_target_properties(${target} PROPERTIES
        PREFIX "lib" OUTPUT_NAME ${MODULE_OUTPUT_NAME} LIBRARY_OUTPUT_DIRECTORY ${MODULE_OUTPUT_DIRECTORY})
    if(NOT MODULE_NO_INSTALL)
        install(TARGETS ${target} LIBRARY DESTINATION ${TELVARION_MODULE_SUBDIR})
    endif()
endfunction()
