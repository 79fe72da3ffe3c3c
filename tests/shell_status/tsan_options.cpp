// ThreadSanitizer options of this test program. Qt is not built with ThreadSanitizer: its own
// locks and atomics are invisible to it, so only calls made from instrumented code are checked.
extern "C" const char* __tsan_default_options()
{
    return "ignore_noninstrumented_modules=1";
}
