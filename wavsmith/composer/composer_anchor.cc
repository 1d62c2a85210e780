// Keeps the composer library non-empty while its sources grow.
namespace wavsmith::composer_anchor {
int anchor = 0;
}
