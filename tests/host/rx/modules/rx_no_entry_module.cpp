// A shared library that is no module: it has no entry point.
extern "C" __attribute__((visibility("default"))) int rxNotAModule() { return 1; }
