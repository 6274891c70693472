// The address sanitizer's defaults for every test program; ASAN_OPTIONS still overrides them.
//
// The runtime tracks dynamic TLS blocks (those of libraries loaded at run time: Qt's plugins, the
// OpenGL driver) by intercepting __tls_get_addr, and guesses each block's bounds from a header it
// expects before a block that starts 16 bytes into a page. This glibc allocates those blocks with
// malloc and writes no such header, so when one happens to start there the leak check reads its
// chunk header as bounds and its tracer crashes on a wild range at exit, about one window test
// program in a hundred. Without the interception the blocks are ordinary heap chunks, reached
// from each thread's vector of TLS blocks, which the check still scans.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
