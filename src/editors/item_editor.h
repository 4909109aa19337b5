// The placer of the hero, the creatures, fires, crosses and boxes.
#pragma once

namespace editors {

void EditItem();

}  // namespace editors
