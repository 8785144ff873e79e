// The services of the system services layer that this library calls.
#pragma once

#include "sys.h"
