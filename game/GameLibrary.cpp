// The game library's anchor: the game's own code lives in the folders beside this file.
namespace twofold_game_anchor {
int linked = 0;
}
