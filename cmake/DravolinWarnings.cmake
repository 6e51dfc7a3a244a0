# Our own strict warning set, on top of JUCE's recommended flags, for the code of this tree only:
# every target of ours links one of these two, and JUCE's modules (compiled in the plug-in's shared
# code and in the VST3 test host) link neither.
set(DRAVOLIN_STRICT_WARNINGS
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wfloat-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wcast-qual -Woverloaded-virtual
    -Wnull-dereference -Wformat=2 -Wduplicated-cond -Wlogical-op -Wmissing-declarations
    -Wimplicit-fallthrough -Wunused -Wredundant-decls)

if(DRAVOLIN_WERROR)
    list(APPEND DRAVOLIN_STRICT_WARNINGS -Werror)
endif()

add_library(dravolin_warnings INTERFACE)
target_compile_options(dravolin_warnings INTERFACE ${DRAVOLIN_STRICT_WARNINGS})

# Tests index containers that may return null and use GoogleTest's macros, where GCC's
# null-dereference analysis only reports false alarms.
set(DRAVOLIN_TEST_WARNINGS ${DRAVOLIN_STRICT_WARNINGS})
list(REMOVE_ITEM DRAVOLIN_TEST_WARNINGS -Wnull-dereference)
add_library(dravolin_test_warnings INTERFACE)
target_compile_options(dravolin_test_warnings INTERFACE ${DRAVOLIN_TEST_WARNINGS})
