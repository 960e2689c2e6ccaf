#include "support/RenderSupport.h"

namespace quorvel {

HeadlessGlContext& SharedGlContext() {
    static HeadlessGlContext context;
    return context;
}

void PrintTo(Rgba8 c, std::ostream* os) {
    *os << "rgba(" << +c.r << ", " << +c.g << ", " << +c.b << ", " << +c.a << ")";
}

}  // namespace quorvel
