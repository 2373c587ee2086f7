#pragma once

namespace kohost {
// REFEDIT: the objects of a picked block reference (or external reference) checked out into the
// current space, placed as the reference shows them; REFCLOSE saves them back or discards them.
void cmdRefedit();
void cmdRefclose();
// BEDIT: a block definition's objects checked out into the current space at the block's own
// coordinates; BCLOSE saves them back into the block or discards them.
void cmdBedit();
void cmdBclose();
} // namespace kohost
