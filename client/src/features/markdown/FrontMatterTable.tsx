import type { FrontMatterEntry } from './frontMatter';

/** A document's front matter as a compact table of its keys and values, above the text. */
export function FrontMatterTable({ entries }: { entries: readonly FrontMatterEntry[] }) {
  return (
    <div className="md-table-wrap md-front-matter" data-front-matter="true">
      <table className="md-table">
        <tbody>
          {entries.map((entry, index) => (
            <tr key={index}>
              <th className="md-th" scope="row">
                {entry.key}
              </th>
              <td className="md-td">{entry.value}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
