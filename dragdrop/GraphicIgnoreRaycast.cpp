/*
 * Registers the script with the runtime; its behaviour is in the header.
 */
#include "dragdrop/GraphicIgnoreRaycast.h"

namespace nursery {
RT_REGISTER(GraphicIgnoreRaycast);
}  // namespace nursery
