// Keeps the sys library non-empty while it has few sources.
namespace sys_detail { int anchor = 0; }
