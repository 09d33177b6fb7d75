import { launch, Game } from './browser.mjs';
import { serve } from './server.mjs';
const server = await serve('/tmp/sup');
const browser = await launch();
const game = await Game.open(browser, server.url);
await new Promise(r => setTimeout(r, 500));
console.log(await game.page.title(), game.problems, game.browserReports);
await browser.close(); await server.close();
