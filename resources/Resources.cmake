# Each folder of resources becomes one generated unit. The units keep the order of their SOURCES,
# and the programs rely on byte-wise file-name order, so the lists are sorted that way (file(GLOB)
# and list(SORT) both compare byte-wise). The preset texts belong to the engine, the pictures to the
# editor.
add_library(dravolin_presets INTERFACE)
add_library(dravolin_pictures INTERFACE)

function(dravolin_resource_unit unit folder pattern owner)
    file(GLOB files CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/resources/${folder}/${pattern}")
    list(SORT files COMPARE STRING)
    if(NOT files)
        message(FATAL_ERROR "Resource unit ${unit}: no files in resources/${folder}")
    endif()
    juce_add_binary_data(${unit}
        HEADER_NAME "${unit}.h"
        NAMESPACE ${unit}
        SOURCES ${files})
    set_target_properties(${unit} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_link_libraries(${owner} INTERFACE ${unit})
endfunction()

dravolin_resource_unit(EdmPresets     presets/edm     "*.xml" dravolin_presets)
dravolin_resource_unit(HipHopPresets  presets/hiphop  "*.xml" dravolin_presets)
dravolin_resource_unit(GeneralPresets presets/general "*.xml" dravolin_presets)
dravolin_resource_unit(PopPresets     presets/pop     "*.xml" dravolin_presets)
dravolin_resource_unit(RockPresets    presets/rock    "*.xml" dravolin_presets)
dravolin_resource_unit(Pictures       pictures        "*.png" dravolin_pictures)
