// The columnar peer of the bench: DuckDB (through its npm package, installed
// by bench/run.sh into the bench's build folder, never a part of the program)
// running the same four statements of "Show New Set" on the same survey with
// all threads.
//
//   node duckdb_peer.mjs import  DB.duckdb CSVDIR          tables from bldchar.csv, energy.csv, expenses.csv
//   node duckdb_peer.mjs measure DB.duckdb STATEMENTS.json HOUSEHOLDS RUNS RAW.tsv
import { DuckDBInstance } from '@duckdb/node-api';
import { appendFileSync, readFileSync } from 'node:fs';
import { cpus } from 'node:os';
import { join } from 'node:path';

const [mode, dbFile, ...rest] = process.argv.slice(2);
const threads = String(cpus().length);

if (mode === 'import') {
  const [csvDir] = rest;
  const instance = await DuckDBInstance.create(dbFile, { threads });
  const con = await instance.connect();
  for (const table of ['bldchar', 'energy', 'expenses']) {
    const csv = join(csvDir, `${table}.csv`).replaceAll("'", "''");
    await con.run(`CREATE TABLE ${table} AS SELECT * FROM read_csv('${csv}', header = true)`);
  }
  await con.run('CHECKPOINT');
  process.exit(0);
}

if (mode === 'measure') {
  const [statementsFile, households, runsText, raw] = rest;
  const runs = Number(runsText);
  const selections = JSON.parse(readFileSync(statementsFile, 'utf8'));
  const instance = await DuckDBInstance.create(dbFile, { threads, access_mode: 'READ_ONLY' });
  const con = await instance.connect();
  const version = (await con.runAndReadAll('SELECT version()')).getRows()[0][0];
  for (const { key, statements } of selections) {
    const click = async () => {
      const t0 = process.hrtime.bigint();
      for (const sql of statements) await con.runAndReadAll(sql);
      return Number(process.hrtime.bigint() - t0) / 1e6;
    };
    await click();
    const times = [];
    for (let i = 0; i < runs; ++i) times.push(await click());
    times.sort((a, b) => a - b);
    const n = times.length;
    const median = n % 2 ? times[(n - 1) / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    const row = [`i.duckdb.${key}`, households, 'ms', median.toFixed(4), times[0].toFixed(4),
                 times[n - 1].toFixed(4), n, `DuckDB ${version}, ${threads} threads`];
    appendFileSync(raw, row.join('\t') + '\n');
    console.error(`  i.duckdb.${key} @ ${households}: ${median.toFixed(3)} ms`);
  }
  process.exit(0);
}
console.error('usage: duckdb_peer.mjs import|measure ...');
process.exit(2);
