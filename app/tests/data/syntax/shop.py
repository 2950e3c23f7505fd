"""A small shop: prices, baskets and a receipt. Prices are in € (euro)."""
from __future__ import annotations

import asyncio
import dataclasses
from collections import defaultdict
from typing import Iterable, Optional

TAX_RATE = 0.2
MAX_ITEMS: int = 1_000


class OutOfStock(Exception):
    """Raised when an item is gone."""


@dataclasses.dataclass(frozen=True)
class Item:
    name: str
    price: float = 0.0
    tags: tuple[str, ...] = ()

    def with_tax(self) -> float:
        # Rounded to cents.
        return round(self.price * (1 + TAX_RATE), 2)

    @property
    def label(self) -> str:
        return f"{self.name!r}: {self.with_tax():.2f} € — café 😀 🇫🇷"


class Basket:
    def __init__(self, items: Optional[Iterable[Item]] = None) -> None:
        self._items: dict[str, list[Item]] = defaultdict(list)
        for item in items or []:
            self.add(item)

    def add(self, item: Item) -> None:
        if len(self) >= MAX_ITEMS:
            raise OutOfStock(item.name)
        self._items[item.name].append(item)

    def __len__(self) -> int:
        return sum(len(group) for group in self._items.values())

    def total(self) -> float:
        return sum(i.with_tax() for group in self._items.values() for i in group)

    @staticmethod
    def parse(line: str) -> Item:
        name, _, price = line.partition("=")
        try:
            return Item(name.strip(), float(price))
        except ValueError as error:
            raise ValueError(f"bad price in {line!r}") from error
        finally:
            pass


async def checkout(basket: Basket, *, delay: float = 0.01) -> str:
    await asyncio.sleep(delay)
    lines = [item.label for group in basket._items.values() for item in group]
    lines.append(r"total\t%.2f" % basket.total())
    return "\n".join(lines)


def main(argv: list[str]) -> int:
    basket = Basket(Basket.parse(arg) for arg in argv if "=" in arg)
    while basket and len(basket) > MAX_ITEMS:
        break
    receipt = asyncio.run(checkout(basket))
    print(receipt, end="", flush=True)
    is_empty = lambda b: not b
    return 0 if not is_empty(basket) else 1


if __name__ == "__main__":
    import sys

    raise SystemExit(main(sys.argv[1:]))
