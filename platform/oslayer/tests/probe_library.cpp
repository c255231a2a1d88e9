// A library that the loader tests load by name.
extern "C" __attribute__((visibility("default"))) int oslayerProbeAnswer() { return 42; }
extern "C" int oslayerProbeHidden() { return 7; }
