// Suppressions built into every test program, so that they hold also when a
// program runs outside ctest (test discovery, a run by hand). They name only
// code that is not ours: Qt, FFmpeg and system libraries are not built with
// the sanitizers, and keep one-time allocations until the process ends.
extern "C" {

// Qt's libraries have no frame pointers: only the slow unwinder sees the
// library frames that the leak suppressions name.
__attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0";
}

__attribute__((visibility("default"), used)) const char* __tsan_default_options()
{
    return "halt_on_error=1:second_deadlock_stack=1";
}

__attribute__((visibility("default"), used)) const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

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
           // The C library guards its time-zone state with an internal lock
           // that the sanitizer does not see; two threads converting local
           // times (Qt's settings and dates do) then look like a race.
           "race:tzset_internal\n"
           "deadlock:libQt5Core.so\n";
}

} // extern "C"
