// A library that the loader tests load by name: one entry with a result,
// one without.
namespace {
int answer = 42;
}
extern "C" __attribute__((visibility("default"))) void* YixProbeEntry() { return &answer; }
extern "C" __attribute__((visibility("default"))) void* YixNullEntry() { return nullptr; }
