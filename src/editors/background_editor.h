// The painter of background tiles.
#pragma once

namespace editors {

void EditBack();

}  // namespace editors
