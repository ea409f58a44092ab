'use strict';

// Starts the demo game server: settings from flags and environment, one
// readiness line {"ev":"listening",...} on standard output once it listens.

const { startServer } = require('./app');
const { loadSettings, checkSettings, printableSettings, usage, SettingsError } = require('./settings');

function logLine(record) {
  process.stdout.write(JSON.stringify(record) + '\n');
}

async function main() {
  let settings;
  try {
    settings = loadSettings(process.argv.slice(2), process.env);
    if (settings.help) {
      process.stdout.write(usage() + '\n');
      return;
    }
    checkSettings(settings);
  } catch (e) {
    if (!(e instanceof SettingsError)) throw e;
    process.stderr.write(`kiv-server: ${e.message}\n${usage()}\n`);
    process.exitCode = 2;
    return;
  }
  logLine({ ev: 'settings', ...printableSettings(settings) });

  let app;
  try {
    app = await startServer(settings, { log: logLine });
  } catch (e) {
    process.stderr.write(`kiv-server: ${e.message}\n`);
    process.exitCode = e instanceof SettingsError ? 2 : 1;
    return;
  }
  logLine({ ev: 'listening', host: app.host, port: app.port });

  let stopping = false;
  const stop = (signal) => {
    if (stopping) return;
    stopping = true;
    logLine({ ev: 'stopping', signal });
    app.close().then(() => process.exit(0), () => process.exit(1));
  };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

main().catch((e) => {
  process.stderr.write(`kiv-server: ${e.stack || e.message}\n`);
  process.exit(1);
});
