// Keeps the uikit_plain library non-empty while it has few sources.
namespace uikit_detail { int anchor = 0; }
