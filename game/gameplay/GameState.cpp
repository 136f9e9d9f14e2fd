/*
 * Maps each state to a string literal; a value outside the enum falls through to "Hall".
 */
#include "game/gameplay/GameState.h"

std::string_view gameStateName(GameState state) {
    switch (state) {
        case GameState::Hall:
            return "Hall";
        case GameState::Gaming:
            return "Gaming";
        case GameState::Result:
            return "Result";
    }
    return "Hall";
}
