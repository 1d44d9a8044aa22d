// Anchor of the shared runtime library: the platform, the class library and the sibling libraries
// are linked into it whole, so this file only gives the library a translation unit of its own.
namespace runtime {
const char* LibraryName() { return "zk_runtime"; }
}  // namespace runtime
