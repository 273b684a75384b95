// The font and GL driver libraries keep caches for the life of the process;
// the leak checker is told to ignore them (it looks this function up by name).
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n"
           "leak:libEGL_mesa\n"
           "leak:libGLX_mesa\n"
           "leak:swrast_dri\n"
           "leak:libgallium\n"
           "leak:libglapi\n"
           "leak:libLLVM\n";
}
