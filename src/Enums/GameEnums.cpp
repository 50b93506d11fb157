#include "Enums/GameEnums.h"
