// Stands in front of the system header of the same name for every file outside src/platform.
#error "<AL/efx.h> is for src/platform only: reach the machine through platform/platform.h"
