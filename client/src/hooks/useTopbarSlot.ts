import { useContext } from 'react';
import { TopbarSlotContext } from '../components/TopbarSlotContext';

export function useTopbarSlot(): HTMLElement | null {
  return useContext(TopbarSlotContext);
}
