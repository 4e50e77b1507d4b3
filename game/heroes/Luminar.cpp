#include "game/heroes/Luminar.h"

int32_t Luminar::BLIND_BUFF_RATE = 0;
