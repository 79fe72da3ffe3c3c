// ThreadSanitizer settings of this test program. Qt is not built with ThreadSanitizer: its own
// locks and atomics are invisible to it, so only calls made from instrumented code are checked, and
// a send task, which Qt's thread pool hands to its thread under Qt's own lock, is taken as handed
// over safely.
extern "C" const char* __tsan_default_options()
{
    return "ignore_noninstrumented_modules=1";
}

extern "C" const char* __tsan_default_suppressions()
{
    return "race:vesk::VeskPlayerOscCallback::ExecuteEvent\n";
}
