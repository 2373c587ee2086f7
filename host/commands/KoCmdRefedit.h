#pragma once

namespace kohost {
// REFEDIT: the objects of a picked block reference (or external reference) checked out into the
// current space, placed as the reference shows them; REFCLOSE saves them back or discards them.
void cmdRefedit();
void cmdRefclose();
} // namespace kohost
