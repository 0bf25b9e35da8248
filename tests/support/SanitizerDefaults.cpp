// Suppressions built into every test program, so that they hold also when a
// program runs outside ctest (test discovery, a run by hand). They name only
// code that is not ours: Qt, FFmpeg and system libraries are not built with
// the sanitizers, and keep one-time allocations until the process ends.
extern "C" {

__attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libQt5Gui.so\n"
           "leak:libQt5Widgets.so\n"
           "leak:libdbus-1.so\n";
}

__attribute__((visibility("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libQt5Core.so\n"
           "race:libQt5Network.so\n"
           "race:libQt5Gui.so\n"
           "race:libQt5Widgets.so\n"
           "race:libQt5Sql.so\n"
           "race:libQt5Multimedia.so\n"
           "race:libavcodec.so\n"
           "race:libavformat.so\n"
           "race:libavutil.so\n"
           "race:libglib-2.0.so\n"
           "deadlock:libQt5Core.so\n";
}

} // extern "C"
