# Sources are globbed, and with Ninja the moc step of a target does not run again when a file is
# added. Forget its timestamp whenever the source list changes, so that it runs on the next build.
function(telvarion_rerun_autogen_on_new_sources target)
    get_target_property(sources ${target} SOURCES)
    set(listing ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
    set(previous "")
    if(EXISTS ${listing})
        file(READ ${listing} previous)
    endif()
    if(NOT previous STREQUAL "${sources}")
        file(WRITE ${listing} "${sources}")
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
endfunction()
