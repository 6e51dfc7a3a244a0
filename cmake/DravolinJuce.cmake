# What every JUCE build of this tree shares: the plug-in's shared code and the VST3 test host, which
# has its own copy of JUCE.
add_library(dravolin_juce_options INTERFACE)
target_compile_definitions(dravolin_juce_options INTERFACE
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0)
# GCC 12 reports a dangling pointer inside JUCE's ListenerList that is not one.
target_compile_options(dravolin_juce_options INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-dangling-pointer>)
