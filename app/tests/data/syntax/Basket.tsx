import React, { useMemo, useState } from "react";
import type { Item } from "./shop";

// A basket of items with a total in € — "café" included.
export interface BasketProps {
  items: readonly Item[];
  currency?: string;
  onCheckout(total: number): Promise<void>;
}

const TAX_RATE = 0.2;

enum Mode {
  Compact = "compact",
  Full = "full",
}

function format(value: number, currency = "EUR"): string {
  return new Intl.NumberFormat("fr-FR", { style: "currency", currency }).format(value);
}

export const Basket: React.FC<BasketProps> = ({ items, currency, onCheckout }) => {
  const [mode, setMode] = useState<Mode>(Mode.Full);
  const total = useMemo(
    () => items.reduce((sum, item) => sum + item.price * (1 + TAX_RATE), 0),
    [items],
  );
  if (items.length === 0) {
    return <p className="empty">Nothing here 😀</p>;
  }
  return (
    <section aria-label={`Basket of ${items.length}`}>
      <ul>
        {items.map((item) => (
          <li key={item.id} title={item.name}>
            {mode === Mode.Full ? <strong>{item.name}</strong> : item.name}
            <Price value={item.price} currency={currency} />
          </li>
        ))}
      </ul>
      <button onClick={() => void onCheckout(total)} disabled={total <= 0}>
        Pay {format(total, currency)}
      </button>
      <a href="#" onClick={() => setMode(mode === Mode.Full ? Mode.Compact : Mode.Full)} />
    </section>
  );
};

type PriceProps = { value: number; currency?: string };

export default function Price({ value, currency }: PriceProps): JSX.Element | null {
  return value > 0 ? <span className="price">{format(value, currency)}</span> : null;
}
