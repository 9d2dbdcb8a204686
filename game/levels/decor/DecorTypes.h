// The kinds of decor a room-decor wall or panel offers, and the registration of the decor types.
#pragma once

namespace game {

enum class DecoreTypes {
    Chairs = 0,
    Side_Decore = 1,
    Rug = 2,
    Sky = 3,
    Weather = 4,
    Decore = 5,
    FireWorks = 6,
    Special = 7,
};

/// The kind's name as the enumeration spells it ("FireWorks"); "" outside it.
const char* DecoreTypeName(DecoreTypes type);

/// The decor run (DecoreReference, DecoreWall, Pickable_Decore, RugMovemnt, ChairModel) and its
/// ending (RoomDecorManager, DecorBoxe, RoomDecorEnding), and the level controller's decoreRef
/// and roomDecor fields. Registers the meter's types first; idempotent.
void RegisterDecorTypes();

}  // namespace game
