// Keeps the game library non-empty while its folders fill up.
namespace quillon { int GameLibraryAnchor() { return 0; } }
