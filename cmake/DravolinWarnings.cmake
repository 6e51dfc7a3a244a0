# Our own strict warning set, applied to the product's sources on top of JUCE's recommended flags.
set(DRAVOLIN_STRICT_WARNINGS
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wfloat-conversion
    -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wcast-qual -Woverloaded-virtual
    -Wnull-dereference -Wformat=2 -Wduplicated-cond -Wlogical-op -Wmissing-declarations
    -Wimplicit-fallthrough -Wunused -Wredundant-decls)

if(DRAVOLIN_WERROR)
    list(APPEND DRAVOLIN_STRICT_WARNINGS -Werror)
endif()

function(dravolin_strict_warnings)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${DRAVOLIN_STRICT_WARNINGS}")
endfunction()

# Tests index containers that may return null and use GoogleTest's macros, where GCC's
# null-dereference analysis only reports false alarms.
function(dravolin_test_warnings)
    set(flags ${DRAVOLIN_STRICT_WARNINGS})
    list(REMOVE_ITEM flags -Wnull-dereference)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${flags}")
endfunction()
