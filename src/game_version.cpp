// Keeps the game library linkable while its folders fill in.
namespace portolan {
const char* GameVersion() {
    return "0.1.0";
}
} // namespace portolan
