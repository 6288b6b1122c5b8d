/*
 * Parses the command line, then runs the game or exits with the parser's code.
 */
#include "app/buggy/game_app.h"
#include "app/buggy/options.h"

int main(int argc, char** argv) {
    app::Options options;
    if (auto code = app::ParseOptions(argc, argv, options)) return *code;
    return app::RunGame(options);
}
