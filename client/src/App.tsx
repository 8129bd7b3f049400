export default function App() {
  return <main className="app-root">Vorlin</main>;
}
