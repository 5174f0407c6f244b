# Fails when the test executable BINARY registers a class that EXPECTED (comma-separated) does not list:
# such a class would never run.
execute_process(COMMAND ${RUNNER} ${BINARY} --classes
    OUTPUT_VARIABLE registered RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${BINARY} --classes failed: ${result}")
endif()
string(REPLACE "," ";" expected "${EXPECTED}")
string(REGEX REPLACE "\n$" "" registered "${registered}")
string(REPLACE "\n" ";" registered "${registered}")
list(SORT registered)
list(SORT expected)
if(NOT registered STREQUAL expected)
    message(FATAL_ERROR "Registered classes: ${registered}\nListed for the test runner: ${expected}\n"
        "Register a class with TELVARION_TEST(Class) at the start of a line of its source.")
endif()
