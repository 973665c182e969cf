// The resource library carries only compiled-in files; this unit gives it a body to link.
namespace sfl_resources {
int anchor = 0;
}
