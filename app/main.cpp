#include "engine/scene/World.h"

int main() {
    engine::World world;
    world.runFrame();
    return 0;
}
