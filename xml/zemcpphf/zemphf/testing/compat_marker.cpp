// The 3.1 compatibility marker: only whether it loads matters.
extern "C" int zemphf31Marker() { return 31; }
